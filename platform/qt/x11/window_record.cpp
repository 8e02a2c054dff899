// A window record's binding to its X window, and its end with the widget.
#include "platform/qt/x11/window_record.h"

#include <QWidget>

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/stacking.h"

namespace plat::qt::x11 {

uint32_t WindowRecord::Id() {
  const auto id = uint32_t(widget_.winId());
  if (id != id_) {
    Connection* x = Connection::Get();
    if (x && id_) x->Remove(id_);
    id_ = id;
    structureMuted = exposuresMuted = false;  // a new window hears what the toolkit asked
    if (x) x->Add(id_, *this);
  }
  return id_;
}

WindowRecord::~WindowRecord() {
  Connection* x = Connection::Get();
  if (!x || !id_) return;
  x->Remove(id_);
  // Its WM_STATE is of no interest any more.
  if (managed.stateHeard && x->Watch()) {
    const uint32_t none = 0;
    xcb_change_window_attributes(x->Watch()->Xcb(), id_, XCB_CW_EVENT_MASK, &none);
  }
}

}  // namespace plat::qt::x11
