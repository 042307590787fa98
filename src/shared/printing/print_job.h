#pragma once

#include <QPageLayout>
#include <optional>
#include <string>
#include <string_view>

#include "platform/home.h"
#include "platform/progress.h"
#include "shared/printing/page_source.h"

class QPrinter;

namespace tickvane::shared {

enum class PrintResult { Printed, Canceled, Failed };

struct PrintOutcome {
    PrintResult result = PrintResult::Failed;
    std::optional<platform::Path> pdf;  // the file written, if the job went to one
    std::string error;                  // why it failed, for the log and the user
};

// The pages of a job to print, counted from 1; `last` 0 means to the end.
struct PageSpan {
    int first = 1;
    int last = 0;
    [[nodiscard]] bool Holds(int page) const { return page >= first && (last == 0 || page <= last); }
};

// Runs one job on a printer that the caller has set up (or on a PDF file), asking `progress` between pages whether
// to stop. A printer set to a page range prints only those pages. A PDF appears under its name only once every page is
// in it: a cancelled or failed job leaves no file, since stopping a printer does not stop PDF output. A printer that Qt
// turned into a PDF device because none is installed fails the job.
class PrintJob {
public:
    explicit PrintJob(std::string title) : title_(std::move(title)) {}

    // A printer that the print dialog set to print to a file writes the PDF with the paper, orientation and margins
    // chosen there.
    [[nodiscard]] PrintOutcome Run(QPrinter& printer, PageSource& pages, platform::Progress& progress);

    // The paper, orientation and margins of a job that RunToPdf writes; by default those of Qt's printer.
    void SetPageLayout(const QPageLayout& layout) { layout_ = layout; }

    // Writes the job to `pdf`, whatever printer there is.
    [[nodiscard]] PrintOutcome RunToPdf(const platform::Path& pdf, PageSource& pages, platform::Progress& progress);

    // Paints every page into `printer`, which a print preview owns and shows.
    [[nodiscard]] PrintOutcome PaintPreview(QPrinter& printer, PageSource& pages);

    [[nodiscard]] const std::string& Title() const { return title_; }

private:
    [[nodiscard]] PrintOutcome PaintAll(QPrinter& printer, PageSource& pages, platform::Progress& progress,
                                        PageSpan range = {});
    [[nodiscard]] PrintOutcome WriteToPdf(const platform::Path& pdf, PageSource& pages, platform::Progress& progress,
                                          PageSpan range);

    std::string title_;
    std::optional<QPageLayout> layout_;
};

// Whether a job is running in this program. Messages from other programs wait meanwhile.
[[nodiscard]] bool IsPrintJobRunning();

// Whether the machine has a printer that is not a PDF device.
[[nodiscard]] bool HasRealPrinter();

}  // namespace tickvane::shared
