#pragma once
// Constants of the forms runtime, with the values and names VB gives them:
// key codes, shift masks, show modes, unload modes, message-box styles and
// answers, and a few colours.
#include <cstdint>

namespace ui {

// Form.Show styles.
constexpr int vbModeless = 0;
constexpr int vbModal = 1;

// Form.StartUpPosition: where a window opens.
constexpr int vbStartUpManual = 0;  // at its Left and Top
constexpr int vbStartUpOwner = 1;   // centred on the window active when it opens
constexpr int vbStartUpScreen = 2;  // centred on the screen
constexpr int vbStartUpWindowsDefault = 3;

// Align of toolbars, status bars and picture boxes.
constexpr int vbAlignNone = 0;
constexpr int vbAlignTop = 1;
constexpr int vbAlignBottom = 2;
constexpr int vbAlignLeft = 3;
constexpr int vbAlignRight = 4;

// QueryUnload's UnloadMode.
constexpr int vbFormControlMenu = 0;  // the user closed the window
constexpr int vbFormCode = 1;         // Unload was called in code
constexpr int vbAppWindows = 2;
constexpr int vbAppTaskManager = 3;
constexpr int vbFormOwner = 5;

// Shift masks of the key events.
constexpr int vbShiftMask = 1;
constexpr int vbCtrlMask = 2;
constexpr int vbAltMask = 4;

// Key codes (KeyDown/KeyUp).
namespace key {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int F1 = 112;
constexpr int F2 = 113;
constexpr int F3 = 114;
constexpr int F4 = 115;
constexpr int F5 = 116;
constexpr int F6 = 117;
constexpr int F7 = 118;
constexpr int F8 = 119;
constexpr int F9 = 120;
constexpr int F10 = 121;
constexpr int F11 = 122;
constexpr int F12 = 123;
}  // namespace key

// MsgBox buttons, icons and default button (added together).
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;

// MsgBox answers.
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

// Mouse pointers (Screen.MousePointer, Form.MousePointer).
constexpr int vbDefault = 0;
constexpr int vbArrow = 1;
constexpr int vbHourglass = 11;
constexpr int vbArrowHourglass = 13;
constexpr int vbCustom = 99;

// Mouse buttons (MouseDown, MouseUp, MouseMove).
constexpr int vbLeftButton = 1;
constexpr int vbRightButton = 2;

// CheckBox values.
constexpr int vbUnchecked = 0;
constexpr int vbChecked = 1;
constexpr int vbGrayed = 2;

// Colours (OLE colours: 0x00BBGGRR, or a system colour with the high bit).
constexpr int32_t vbBlack = 0x000000;
constexpr int32_t vbRed = 0x0000FF;
constexpr int32_t vbWhite = 0xFFFFFF;
constexpr int32_t vbWindowText = static_cast<int32_t>(0x80000008u);
constexpr int32_t vbWindowBackground = static_cast<int32_t>(0x80000005u);
constexpr int32_t vbButtonFace = static_cast<int32_t>(0x8000000Fu);
constexpr int32_t vbButtonText = static_cast<int32_t>(0x80000012u);

// Points and rectangles of the screen, in pixels.
struct Point {
    int x = 0;
    int y = 0;
};
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// Twips per pixel at the usual 96 dots per inch.
constexpr int TwipsPerPixel = 15;

// Runtime error numbers of the forms runtime.
namespace uierr {
constexpr int32_t InvalidProcedureCall = 5;  // SetFocus on a hidden or disabled control
constexpr int32_t ControlArrayElementMissing = 340;
constexpr int32_t InvalidPropertyValue = 380;
constexpr int32_t InvalidPropertyArrayIndex = 381;
constexpr int32_t FormAlreadyShown = 400;    // Show vbModal on a shown form
constexpr int32_t CannotShowNonModal = 401;  // modeless form over a modal one
constexpr int32_t MustCloseModalFirst = 402;
constexpr int32_t ControlNotFound = 730;
constexpr int32_t ElementNotFound = 35601;  // ListItems/Nodes: element not found
constexpr int32_t KeyNotUnique = 35602;
constexpr int32_t IndexOutOfBounds = 35600;
}  // namespace uierr

}  // namespace ui
