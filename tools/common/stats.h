// Order statistics of a run of samples, for the measuring tools.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace tools {

struct Summary {
  double median = 0, p99 = 0, max = 0, min = 0;
};

// Nearest rank: the smallest sample with at least the given share of samples at or below it.
inline Summary Summarize(std::vector<double> v) {
  Summary s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  auto rank = [&v](double share) {
    const size_t r = size_t(std::ceil(share * double(v.size())));
    return v[std::clamp<size_t>(r, 1, v.size()) - 1];
  };
  s.median = rank(0.5);
  s.p99 = rank(0.99);
  s.min = v.front();
  s.max = v.back();
  return s;
}

}  // namespace tools
