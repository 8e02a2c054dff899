// The requests a visible change needs: what changes the screen or what the window manager
// or compositor reads. Everything else the game sends (queries, event selections, the
// toolkit's own properties, grabs, syncs) is overhead that the screen does not show.
#pragma once

#include <string_view>

namespace xreq {

// `name` and `args` as trace_line.h reads them.
bool Needed(std::string_view name, std::string_view args);

}  // namespace xreq
