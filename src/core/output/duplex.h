// The link to the program that tells the user to turn the paper over. No job uses it.
#pragma once

#include <string_view>

namespace vesk {

// The text must be followed by its terminating zero, which is sent too.
bool duplex_SendPipeMessage(std::u16string_view text);
void ShowDuplexDlg();
// Waits as long as that program takes to start, but does not start it.
void RunProcess();

}  // namespace vesk
