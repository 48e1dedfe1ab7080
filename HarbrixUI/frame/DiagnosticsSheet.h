#pragma once

#include <QDialog>
#include <QUrl>

class QPlainTextEdit;

namespace HarbrixUI {

class AppContext;
class DangerIconLabel;
class PillButton;
struct MacCalls;

// Shows the support report as it will be sent and offers to copy it, to
// open it as a mail, or to close. Escape closes, Return opens the mail; a
// mail nothing opened leaves the sheet up with a line that says what to do.
class DiagnosticsSheet final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int sheetWidth = 520;
    static constexpr int reportHeight = 300;
    static constexpr int copiedMilliseconds = 1500;

    DiagnosticsSheet(const AppContext &context, const QString &text, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    // True for a while after Copy: the copy button shows a checkmark.
    [[nodiscard]] bool isCopied() const { return m_copied; }

    [[nodiscard]] PillButton *copyButton() const { return m_copy; }
    [[nodiscard]] PillButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] PillButton *mailButton() const { return m_mail; }
    [[nodiscard]] QPlainTextEdit *reportView() const { return m_view; }

    // How long the checkmark stays; tests shorten it.
    void setCopiedDuration(int milliseconds) { m_copiedDuration = milliseconds; }

    // The report as a mail to the support address (none when unset), its
    // subject naming the product, version and build.
    [[nodiscard]] static QUrl mailURL(const AppContext &context, const QString &text);
    // False when nothing on the desktop opened the mail.
    static bool openInMail(const AppContext &context, const QString &text, const MacCalls &calls);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void copy();
    void mail();
    void showCopied(bool copied);

    const AppContext &m_context;
    QString m_text;
    QPlainTextEdit *m_view;
    PillButton *m_copy;
    PillButton *m_cancel;
    PillButton *m_mail;
    DangerIconLabel *m_mailProblem = nullptr;
    bool m_copied = false;
    int m_copiedDuration = copiedMilliseconds;
};

} // namespace HarbrixUI
