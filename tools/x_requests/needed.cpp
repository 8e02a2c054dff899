// Which requests a visible change needs, by name, and for the three requests whose effect
// depends on their arguments, by those.
#include "tools/x_requests/needed.h"

#include <algorithm>
#include <array>

namespace xreq {

namespace {

// By name: a window's life, place, stacking and outline; its pixels and the state they are
// drawn with (a draw needs its GC, clip, pixmap and image memory, so these follow the
// draws); cursors; and the counter of the window manager's sync protocol, which it reads.
constexpr std::array kByName = {
    "CreateWindow", "DestroyWindow", "DestroySubwindows", "MapWindow", "MapSubwindows",
    "UnmapWindow", "UnmapSubwindows", "ReparentWindow", "ConfigureWindow", "CirculateWindow",
    "ClearArea", "CopyArea", "CopyPlane", "PolyPoint", "PolyLine", "PolySegment",
    "PolyRectangle", "PolyArc", "FillPoly", "PolyFillRectangle", "PolyFillArc", "PutImage",
    "PolyText8", "PolyText16", "ImageText8", "ImageText16", "CreateGC", "ChangeGC", "CopyGC",
    "SetDashes", "SetClipRectangles", "FreeGC", "CreatePixmap", "FreePixmap", "CreateCursor",
    "CreateGlyphCursor", "FreeCursor", "RecolorCursor", "SHAPE:Rectangles", "SHAPE:Mask",
    "SHAPE:Combine", "SHAPE:Offset", "MIT-SHM:PutImage", "MIT-SHM:Attach", "MIT-SHM:AttachFd",
    "MIT-SHM:CreateSegment", "MIT-SHM:Detach", "MIT-SHM:CreatePixmap", "RENDER:Composite",
    "RENDER:FillRectangles", "RENDER:Trapezoids", "RENDER:Triangles", "RENDER:TriStrip",
    "RENDER:TriFan", "RENDER:AddTraps", "RENDER:CompositeGlyphs8", "RENDER:CompositeGlyphs16",
    "RENDER:CompositeGlyphs32", "RENDER:CreateGlyphSet", "RENDER:FreeGlyphSet",
    "RENDER:AddGlyphs", "RENDER:FreeGlyphs", "RENDER:CreatePicture", "RENDER:ChangePicture",
    "RENDER:SetPictureClipRectangles", "RENDER:FreePicture", "RENDER:CreateCursor",
    "SYNC:CreateCounter", "SYNC:DestroyCounter", "SYNC:SetCounter"};

// The window attributes that change pixels or how the window manager treats the window;
// an event mask alone changes neither.
constexpr std::array kVisibleAttributes = {"background-pixmap", "background-pixel",
                                           "border-pixmap",     "border-pixel",
                                           "override-redirect", "colormap",
                                           "cursor"};

bool SetsVisibleAttribute(std::string_view args) {
  const size_t open = args.find("value-list={");
  if (open == std::string_view::npos) return false;
  std::string_view list = args.substr(open + 12);
  list = list.substr(0, list.find('}'));
  while (!list.empty()) {
    const size_t end = std::min(list.find(' '), list.size());
    const std::string_view key = list.substr(0, list.substr(0, end).find('='));
    if (std::find(kVisibleAttributes.begin(), kVisibleAttributes.end(), key) !=
        kVisibleAttributes.end())
      return true;
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return false;
}

// ICCCM's WM_* and EWMH's _NET_* properties, the Motif hints and the compositor's shadow
// hint: those a window manager or compositor reads. xtrace prints property=0x27("WM_NAME").
bool WindowManagerProperty(std::string_view args) {
  const size_t at = args.find("property=");
  if (at == std::string_view::npos) return false;
  const size_t quote = args.find("(\"", at);
  if (quote == std::string_view::npos || quote > args.find(' ', at)) return false;  // unnamed
  std::string_view atom = args.substr(quote + 2);
  atom = atom.substr(0, atom.find('"'));
  return atom.substr(0, 3) == "WM_" || atom.substr(0, 5) == "_NET_" ||
         atom == "_MOTIF_WM_HINTS" || atom == "_COMPTON_SHADOW";
}

}  // namespace

bool Needed(std::string_view name, std::string_view args) {
  if (std::find(kByName.begin(), kByName.end(), name) != kByName.end()) return true;
  if (name == "ChangeWindowAttributes") return SetsVisibleAttribute(args);
  if (name == "ChangeProperty" || name == "DeleteProperty") return WindowManagerProperty(args);
  // A message to the window manager goes to the root with SubstructureRedirect (EWMH).
  if (name == "SendEvent") return args.find("SubstructureRedirect") != std::string_view::npos;
  return false;
}

}  // namespace xreq
