// The dialog's Motif hints and window types.
#include "platform/qt/x11/dialog_frame.h"

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/window_record.h"

namespace plat::qt::x11 {

void FixedDialogFrame(WindowRecord& r) {
  const Connection* x = Connection::Get();
  if (!x) return;
  const Atoms& a = x->Atom();
  if (!a.motifHints || !a.typeUtility || !a.typeDialog) return;
  // The Motif hints: flags, functions, decorations, input mode, status.
  constexpr uint32_t kFunctions = 1, kDecorations = 2;
  constexpr uint32_t kMove = 4, kClose = 32;
  constexpr uint32_t kBorder = 2, kTitle = 8, kMenu = 16;
  const uint32_t hints[] = {kFunctions | kDecorations, kMove | kClose, kBorder | kTitle | kMenu, 0, 0};
  // A utility window first, then a dialog for a window manager that knows no utility.
  const xcb_atom_t types[] = {a.typeUtility, a.typeDialog};
  const xcb_window_t id = r.Id();
  xcb_change_property(x->Xcb(), XCB_PROP_MODE_REPLACE, id, a.motifHints, a.motifHints, 32, 5, hints);
  xcb_change_property(x->Xcb(), XCB_PROP_MODE_REPLACE, id, a.windowType, XCB_ATOM_ATOM, 32, 2, types);
}

}  // namespace plat::qt::x11
