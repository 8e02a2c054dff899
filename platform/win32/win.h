// The Windows headers, for the files of this backend. Include the window layer's headers
// first: <windows.h> defines macros (RGB, SM_CYCAPTION, CreateWindow, DrawText,
// MessageBox) that would otherwise rewrite the layer's own names. The three function
// macros are removed here so that the backend's members keep their names; the W
// functions are called by their full names.
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#undef CreateWindow
#undef DrawText
#undef MessageBox
