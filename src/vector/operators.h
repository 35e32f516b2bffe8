// The handlers of the graphics-state, path, clip, paint and scan-line operators.
#pragma once

namespace vesk {

int PushGS();
int PopGS();

int Comment();
int SetCharAngle();
int SetCharAttributes();
int SetCharBoldValue();
int SetCharScale();
int SetCharShear();
int SetCharSubMode();
int SetClipMode();
int SetFillMode();
int SetLineCap();
int SetLineDash();
int SetLineJoin();
int SetMiterLimit();
int SetPaintTxMode();
int SetPenWidth();
int SetROP();
int SetSourceTxMode();

int SetPageDefaultCTM();
int SetPageOrigin();
int SetPageRotation();
int SetPageScale();

int BezierPath();
int BezierRelPath();
int CloseSubPath();
int LinePath();
int LineRelPath();
int NewPath();
int RectanglePath();
int SetCursor();
int SetCursorRel();

int ArcPath();
int ChordPath();
int EllipsePath();
int PiePath();
int RoundRectanglePath();

int SetClipIntersect();
int SetClipRectangle();
int SetClipReplace();
int SetClipToPage();
int SetPathToClip();

// Works on a copy of the current path, since painting may change the one it is given.
int PaintPath();
// This and the four after it replace the current path with their shape, paint it and, on success,
// leave a lone moveTo at the shape's last point.
int Chord();
int Ellipse();
int Pie();
int Rectangle();
int RoundRectangle();

// ScanLineRel fails unless BeginScan came first, and EndScan fails until a ScanLineRel has
// succeeded.
int BeginScan();
int ScanLineRel();
int EndScan();

}  // namespace vesk
