// Where an image and its blocks fall on the page, under the CTM, the current point and the clip.
#pragma once

#include "raster/image/image_record.h"

namespace vesk {

// Prepares the clip and places a whole image. Returns 1, or 0 after recording the error.
int img_PlaceImage(PixelPoint sourceSize, PixelPoint destinationSize, ImagePlacement& placement);

// Gives a record, whose size is set, the part of the image's place that begins at source row `firstRow`.
void img_BlockBox(ImageRecord& record, const ImagePlacement& image, int firstRow, bool closesImage);

// Writes the record's command into every band that it touches. False when memory has run out.
bool img_PlaceBlock(ImageRecord& record);

}  // namespace vesk
