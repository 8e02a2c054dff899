// The dialog's frame: a title with the close box, moved but never resized, minimised or
// maximised, of a type that no window manager offers a minimise on.
#pragma once

namespace plat::qt::x11 {

class WindowRecord;

// Replaces the toolkit's own hints (which always offer a resize) once it has created the
// window; it writes them only then and when the flags change.
void FixedDialogFrame(WindowRecord& r);

}  // namespace plat::qt::x11
