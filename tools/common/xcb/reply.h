// The owner of a reply xcb hands back: xcb allocates with malloc, so it is freed so.
#pragma once

#include <cstdlib>
#include <memory>

namespace xh {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> Own(T* p) {
  return Reply<T>(p, &std::free);
}

}  // namespace xh
