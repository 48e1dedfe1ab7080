/*
 * Builds a frameless, always-on-top tool window of fixed size over a backdrop, with a centred
 * heading, a detail line and a centred Cancel button. The button and the Escape key both emit
 * cancelled, and place moves the window's centre to the centre of the given rectangle or of the
 * primary screen's available area.
 */
#include "Tarvock/agent/AnchorWindow.h"

#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Backdrop.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace Tarvock {

namespace {

constexpr QSize windowSize(320, 132);

} // namespace

AnchorWindow::AnchorWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_cancel(new HarbrixUI::PillButton(tr("Cancel")))
{
    setObjectName(QStringLiteral("passkeyAnchor"));
    setWindowTitle(tr("Security key"));
    // The fixed size makes width() and height() in place known before the window is shown.
    setFixedSize(windowSize);

    auto *backdrop = new HarbrixUI::Backdrop(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(backdrop);

    auto *title = new HarbrixUI::TextBlock(tr("Touch your security key"), HarbrixUI::Font::headline15(),
                                           HarbrixUI::Ink::primary());
    title->setObjectName(QStringLiteral("passkeyPrompt"));
    title->setHeading(true);
    title->setAlignment(Qt::AlignHCenter);
    auto *detail = new HarbrixUI::TextBlock(tr("Insert it if it isn't plugged in."),
                                            HarbrixUI::Font::body13(), HarbrixUI::Ink::secondary());
    detail->setAlignment(Qt::AlignHCenter);
    m_cancel->setObjectName(QStringLiteral("passkeyCancel"));
    connect(m_cancel, &QAbstractButton::clicked, this, &AnchorWindow::cancelled);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(backdrop);
    const int padding = int(HarbrixUI::Space::xl);
    // The bottom margin uses the l spacing, the other three the xl spacing.
    layout->setContentsMargins(padding, padding, padding, int(HarbrixUI::Space::l));
    layout->setSpacing(int(HarbrixUI::Space::xs));
    layout->addWidget(title);
    layout->addWidget(detail);
    layout->addStretch();
    layout->addLayout(buttons);
}

void AnchorWindow::place(const QRectF &anchor)
{
    // An empty anchor, for instance one with zero width, falls back to the screen even when it has
    // a position.
    QRect area = anchor.toAlignedRect();
    if (anchor.isEmpty()) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        // Without a primary screen the window centres on a window-sized rectangle at the origin,
        // putting it at about the top-left corner.
        area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), windowSize);
    }
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void AnchorWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        emit cancelled();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace Tarvock
