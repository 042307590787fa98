#pragma once

namespace tickvane::transfer {

// A progress display that can show that the file being read has bad lines. An import looks for it on the Progress
// it is given; a display without one shows no mark.
class ErrorMark {
public:
    virtual ~ErrorMark() = default;

    virtual void MarkError() = 0;
    virtual void ClearMark() = 0;
};

}  // namespace tickvane::transfer
