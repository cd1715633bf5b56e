#include "testrun/test_notes.h"

#include <algorithm>
#include <optional>

#include "core/errors.h"
#include "core/event_report.h"
#include "core/install_path.h"
#include "core/text_file.h"
#include "testrun/test_file_names.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

constexpr std::size_t noteLineWidth = 70;

// The question window's layouts, in twips: the window's height and the top of Ok and Cancel.
struct QuestionLayout {
    bool commentBox;
    int height;
    int buttonsTop;
};
constexpr QuestionLayout oneLineLayout{false, 2505, 1620};
constexpr QuestionLayout commentLayout{true, 3765, 2640};

void useLayout(Tester& tester, const QuestionLayout& layout) {
    auto& form = questionWindow(tester);
    form("answer").visible = !layout.commentBox;
    form("answer1").visible = layout.commentBox;
    form.rect.height = layout.height;
    form("okay").rect.top = layout.buttonsTop;
    form("Cancel").rect.top = layout.buttonsTop;
}

// The multi-line box for as long as the comments are asked; every other question expects the
// one-line box back, however the asking ended.
struct CommentBox {
    Tester& tester;
    explicit CommentBox(Tester& t) : tester(t) { useLayout(tester, commentLayout); }
    ~CommentBox() { useLayout(tester, oneLineLayout); }
    CommentBox(const CommentBox&) = delete;
    CommentBox& operator=(const CommentBox&) = delete;
};

// A note cancelled or left empty is none.
std::optional<std::string> askNote(Tester& tester, const std::string& prompt) {
    std::string answer;
    askText(tester, prompt, "End of Test Notes", answer);
    if (tester.state.dialog.answerCancel || answer.empty()) return std::nullopt;
    return answer;
}

void wrapLine(std::string_view line, std::size_t width, std::vector<std::string>& lines) {
    while (line.size() > width) {
        const std::size_t lastSpace = line.substr(0, width).find_last_of(' ');
        // A run of `width` characters without a space cannot be broken at a word; it is cut
        // there rather than written as one overlong line.
        const std::size_t length = lastSpace == std::string_view::npos ? width : lastSpace + 1;
        lines.emplace_back(line.substr(0, length));
        line.remove_prefix(length);
    }
    lines.emplace_back(line);
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

std::vector<std::string> wrapNoteLines(std::string_view text, std::size_t width) {
    width = std::max<std::size_t>(width, 1);
    while (!text.empty() && isLineEnd(text.back())) text.remove_suffix(1);
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    // The operator's own line ends (CR LF from the box, or a lone CR or LF) start a new line.
    for (;;) {
        const std::size_t end = text.find_first_of("\r\n");
        wrapLine(text.substr(0, end), width, lines);
        if (end == std::string_view::npos) return lines;
        text.remove_prefix(text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1);
    }
}

void appendTestNotes(Tester& tester) {
    const auto setupFile = installPath(tester.state, setupFileName);
    try {
        const auto date = askNote(tester, "Enter date test was run");
        if (!date) return;
        appendRecord(setupFile, *date);
        reportEvent(tester, "note", "Date test was run: " + *date);
        const auto who = askNote(tester, "Enter who ran the test");
        if (!who) return;
        appendRecord(setupFile, *who);
        reportEvent(tester, "note", "Who ran the test: " + *who);
        std::optional<std::string> comments;
        {
            CommentBox box(tester);
            comments = askNote(tester, "Enter any additional comments");
        }
        if (!comments) return;
        if (!comments->empty()) reportEvent(tester, "note", "Comments: " + *comments);
        if (const auto lines = wrapNoteLines(*comments, noteLineWidth); !lines.empty()) appendRecords(setupFile, lines);
    } catch (const FileWriteError& error) {
        int style = style::ok;
        showMessage(tester,
                    std::string("The end-of-test notes could not be written to m1.stp (") + error.what() +
                        ").  The test's files are archived without the notes that are missing.",
                    "ERROR!", style);
    }
}

}  // namespace gt
