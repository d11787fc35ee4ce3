// The receiver of a picture's rating: the puzzle screen's controller shows the result panel.
#pragma once

namespace hb {

class ResultReceiver {
 public:
  virtual ~ResultReceiver() = default;
  // stars is 1, 2 or 3.
  virtual void ShowResult(int stars) = 0;
};

}  // namespace hb
