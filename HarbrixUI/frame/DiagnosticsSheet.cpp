/*
 * A window-modal dialog that shows the support report in a read-only monospace view, with Copy,
 * Cancel and Open in Mail buttons. Copy puts the text on the board from macCallsOf and shows a
 * checkmark on the Copy button for m_copiedDuration. The Mail button and Return build a mailto URL
 * with mailURL and open it through MacCalls. On success the dialog is accepted; on failure a
 * warning line is inserted above the buttons. ReportFrame paints the rounded background and
 * applies the text ink again on show and on environment changes.
 */
#include "HarbrixUI/frame/DiagnosticsSheet.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/Announce.h"
#include "HarbrixUI/controls/DangerIconLabel.h"
#include "HarbrixUI/controls/GlassScrollBar.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/ReturnKey.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/frame/AppContext.h"
#include "HarbrixUI/frame/MacCalls.h"
#include "HarbrixUI/look/Backdrop.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/FieldRing.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/MenuPalette.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/CardFocus.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace HarbrixUI {

namespace {

using namespace HarbrixKit;

constexpr qreal reportRadius = 6;
constexpr int reportPadding = 10;

// The report on a text background inside a rounded hairline, selectable but
// not editable. With no caret, the fields' ring shows where the keys are.
class ReportFrame final : public QWidget
{
public:
    // The 1-point margins leave room for the hairline painted around the view. The view's own
    // frame and fills are turned off so the frame's painting shows through.
    explicit ReportFrame(QPlainTextEdit *view)
    {
        auto *inside = new QVBoxLayout(this);
        inside->setContentsMargins(1, 1, 1, 1);
        inside->addWidget(view);
        view->setFrameShape(QFrame::NoFrame);
        view->viewport()->setAutoFillBackground(false);
        view->setAutoFillBackground(false);
        view->document()->setDocumentMargin(reportPadding);
        applyInk(view);
        FieldRing::follow(this, view);
    }

protected:
    bool event(QEvent *event) override
    {
        // The text colour is resolved again on show and on environment change, because Ink
        // resolves against the widget's current state.
        if (event->type() == Env::changeEvent() || event->type() == QEvent::Show) {
            if (auto *view = findChild<QPlainTextEdit *>())
                applyInk(view);
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        const bool dark = appearanceOf(this) == Appearance::dark;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by half a point so the 1-point hairline falls on whole pixels.
        const QRectF inside = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(dark ? colorFromHex(0x1E1E1E) : colorFromHex(0xFFFFFF));
        painter.setPen(QPen(dark ? colorFromHex(0xFFFFFF, 0.16) : colorFromHex(0x000000, 0.12), 1));
        painter.drawRoundedRect(inside, reportRadius, reportRadius);
        if (FieldRing::shows(this))
            FieldRing::paint(painter, this, QRectF(rect()), reportRadius);
    }

private:
    void applyInk(QPlainTextEdit *view)
    {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Text, Ink::primary().resolve(this));
        // A transparent base lets the frame's painted background show behind the text.
        palette.setColor(QPalette::Base, Qt::transparent);
        view->setPalette(palette);
    }
};

// The caption size in the desktop's fixed-width face.
QFont reportFont()
{
    // The size comes from the system font at 11 points; only the family and style hint switch to
    // fixed-width.
    QFont font = Font::system(11);
    font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    font.setStyleHint(QFont::Monospace);
    return font;
}

QString encoded(const QString &text)
{
    // Percent-encodes everything but the unreserved characters, so & and = in the text cannot
    // split the query. For example, "a&b" becomes "a%26b".
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

DiagnosticsSheet::DiagnosticsSheet(const AppContext &context, const QString &text, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_text(text)
    , m_view(new QPlainTextEdit)
    , m_copy(new PillButton(Copy::Diagnostics::copy()))
    , m_cancel(new PillButton(Copy::Diagnostics::cancel()))
    , m_mail(new PillButton(Copy::Diagnostics::openInMail(), {.prominent = true}))
{
    setWindowTitle(Copy::Diagnostics::title());
    // Its edit menu is made on its viewport.
    MenuPalette::followMenusOf(m_view->viewport());
    // Window-modal: the dialog blocks only its parent window.
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *backdrop = new Backdrop;
    outer->addWidget(backdrop);

    auto *column = new QVBoxLayout(backdrop);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);

    auto *title = new TextBlock(Copy::Diagnostics::title(), Font::headline15(), Ink::primary());
    title->setHeading(true);
    column->addWidget(title);
    column->addWidget(new TextBlock(Copy::Diagnostics::lead(), Font::body13(), Ink::secondary()));

    m_view->setReadOnly(true);
    // Selectable, yet no caret: nothing here can be typed.
    m_view->setCursorWidth(0);
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    GlassScrollBar::install(m_view);
    // Keeping the scroll bar always shown keeps the wrap width the same however long the report
    // is.
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_view->setFont(reportFont());
    m_view->setPlainText(text);
    auto *frame = new ReportFrame(m_view);
    // The height is fixed, so a long report scrolls inside the frame.
    frame->setFixedHeight(reportHeight);
    column->addWidget(frame);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_copy);
    // The stretch leaves Copy alone on the left and pushes Cancel and Open in Mail to the right.
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_mail);
    column->addLayout(buttons);
    m_copy->setSymbol(QStringLiteral("doc.on.doc"));

    // Open in Mail, which Return presses, has the keys while the sheet is up.
    new CardFocus(this, m_mail);

    connect(m_copy, &QAbstractButton::clicked, this, &DiagnosticsSheet::copy);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_mail, &QAbstractButton::clicked, this, &DiagnosticsSheet::mail);
}

QUrl DiagnosticsSheet::mailURL(const AppContext &context, const QString &text)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // With no support address the path stays empty, giving a mailto with only a subject and body.
    if (const std::optional<QString> address = context.config().supportEmail())
        url.setPath(*address);
    const QString subject = Copy::Diagnostics::mailSubject(context.product().name, AppContext::appVersion(),
                                                           AppContext::appBuild());
    // Mail bodies break lines with CR LF.
    QString body = text;
    // CR LF pairs are first collapsed to LF so they do not become CR CR LF, then every LF becomes
    // CR LF. For example, "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    // StrictMode takes the query exactly as given, so the already-encoded text is not encoded a
    // second time.
    url.setQuery(QStringLiteral("subject=") + encoded(subject) + QStringLiteral("&body=") + encoded(body),
                 QUrl::StrictMode);
    return url;
}

bool DiagnosticsSheet::openInMail(const AppContext &context, const QString &text, const MacCalls &calls)
{
    return calls.open(mailURL(context, text));
}

void DiagnosticsSheet::keyPressEvent(QKeyEvent *event)
{
    // Return opens the mail whichever control has focus.
    if (ReturnKey::is(*event)) {
        mail();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DiagnosticsSheet::copy()
{
    macCallsOf(this).board().setText(m_text);
    showCopied(true);
    // Each press resets on its own: the earliest one still pending wins.
    QTimer::singleShot(m_copiedDuration, this, [this] { showCopied(false); });
}

void DiagnosticsSheet::mail()
{
    // When the mail opens, the sheet closes as accepted.
    if (openInMail(m_context, m_text, macCallsOf(this))) {
        accept();
        return;
    }
    const QString problem = Copy::Diagnostics::mailNotOpened(m_context.config().supportEmail());
    // The warning widget is created only once; later failures only announce the problem again.
    if (!m_mailProblem) {
        // Above the buttons, beside which the way out (Copy) is.
        m_mailProblem = new DangerIconLabel(QStringLiteral("exclamationmark.triangle.fill"), problem);
        // m_mail's parent is the backdrop, whose layout is the column. Its last item is the
        // buttons row, so inserting at count() - 1 places the warning just above the buttons.
        // Example: title, lead, frame and buttons give count 4, so the warning is inserted at 3.
        auto *column = static_cast<QBoxLayout *>(m_mail->parentWidget()->layout());
        column->insertWidget(column->count() - 1, m_mailProblem);
        m_mailProblem->show();
    }
    Announce::say(problem);
}

void DiagnosticsSheet::showCopied(bool copied)
{
    m_copied = copied;
    // The button's symbol is the only visible sign of the copied state.
    m_copy->setSymbol(copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"));
}

} // namespace HarbrixUI
