/*
 * Builds the About tab of settings in one of two layouts, chosen by whether the tab sits on
 * settings glass. It rebuilds the whole body when that flag changes or when other apps arrive. The
 * product header, the optional support part with its diagnostics button and the other-apps list
 * all come from one rebuild path, which replaces the body widget and connects the new report
 * button. Other apps load each time the tab is shown, and a counter drops the results of loads the
 * tab was hidden during. The report button opens a diagnostics sheet with a report built at the
 * time of the click.
 */
#include "HarbrixUI/frame/AboutSettingsTab.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixKit/utilities/GuiContinuation.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/frame/AppContext.h"
#include "HarbrixUI/frame/Diagnostics.h"
#include "HarbrixUI/frame/DiagnosticsSheet.h"
#include "HarbrixUI/frame/LinkButton.h"
#include "HarbrixUI/frame/Links.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/AppIcon.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/windows/RoomItem.h"
#include "HarbrixUI/windows/RowTitle.h"
#include "HarbrixUI/windows/SectionLabel.h"
#include "HarbrixUI/windows/SettingsCard.h"
#include "HarbrixUI/windows/SettingsGlass.h"
#include "HarbrixUI/windows/SettingsRow.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace HarbrixUI {

namespace {

using namespace HarbrixKit;

// Takes the font by value, so the caller's font is left unchanged.
QFont weighted(QFont font, QFont::Weight weight)
{
    font.setWeight(weight);
    return font;
}

QFont callout()
{
    return Font::system(12);
}

// A centred text at most `width` wide, `top` points below what is above it.
void addCentred(QVBoxLayout *column, QWidget *widget, int width, int top = 0)
{
    // A top of zero or less adds no spacer.
    if (top > 0)
        column->addSpacing(top);
    // Only text blocks get centred alignment; any widget is centred by the equal stretches on both
    // sides of it.
    if (auto *text = qobject_cast<TextBlock *>(widget))
        text->setAlignment(Qt::AlignHCenter);
    widget->setMaximumWidth(width);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch();
    line->addWidget(widget);
    line->addStretch();
    column->addLayout(line);
}

TextBlock *text(const QString &words, const QFont &font, const DynamicColor &ink)
{
    return new TextBlock(words, font, ink);
}

// A hairline across the column.
class Divider final : public QWidget
{
public:
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Surface::hairline().resolve(this));
    }
};

} // namespace

AboutSettingsTab::AboutSettingsTab(const AppContext &context, const QString &aboutLine,
                                   const std::optional<QString> &privacyLine, bool showsOtherApps,
                                   ReportFields reportFields, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_aboutLine(aboutLine)
    , m_privacyLine(privacyLine)
    , m_showsOtherApps(showsOtherApps)
    , m_reportFields(std::move(reportFields))
    , m_mail(Links::supportMail(context.config()))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Builds the first body right away; each later rebuild adds its body to this same layout.
    rebuild();
}

QString AboutSettingsTab::versionText()
{
    // The version and build are joined as "version (build)", for example "2.1 (340)", then worded
    // by Copy.
    return Copy::Settings::version(AppContext::appVersion() + QStringLiteral(" (") + AppContext::appBuild() + u')');
}

QString AboutSettingsTab::privacyText() const
{
    // A privacy line given by the owner wins; otherwise the product's standard wording is used.
    return m_privacyLine ? *m_privacyLine : Copy::Settings::privacy(m_context.product());
}

QStringList AboutSettingsTab::shownTexts() const
{
    QStringList texts;
    if (!m_body)
        return texts;
    // findChildren searches the whole tree, so texts inside cards and rows are included. isHidden
    // only skips widgets that were hidden themselves.
    for (const QWidget *widget : m_body->findChildren<QWidget *>()) {
        if (widget->isHidden())
            continue;
        if (const auto *block = qobject_cast<const TextBlock *>(widget))
            texts.append(block->text());
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts.append(button->text());
        else if (const auto *row = qobject_cast<const RowTitle *>(widget))
            texts.append(row->spoken());
        else if (const auto *label = qobject_cast<const SectionLabel *>(widget))
            texts.append(label->text());
    }
    return texts;
}

void AboutSettingsTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows, such as a window coming back on screen, do not reload, and neither does a
    // tab that shows no other apps.
    if (event->spontaneous() || !m_showsOtherApps)
        return;
    // Each show takes a new number. A later show or a hide raises m_loads, so an earlier result
    // finds a mismatch.
    const int load = ++m_loads;
    const auto loading = BoxCatalog::load(m_context.config().boxAppsURL(), m_context.bundleId(), Copy::bundle());
    HarbrixKit::whenDone(loading, this, [this, load](const QList<BoxCatalog::App> &apps) {
        // A load the tab left the screen during is dropped.
        if (load != m_loads)
            return;
        m_others = apps;
        rebuild();
        emit otherAppsLoaded();
    });
}

void AboutSettingsTab::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Only non-spontaneous hides cancel a load, matching the shows that start one.
    if (!event->spontaneous())
        ++m_loads;
}

bool AboutSettingsTab::event(QEvent *event)
{
    // The layout follows the glass flag of wherever the tab now sits.
    const bool moved = event->type() == Env::changeEvent() || event->type() == QEvent::ParentChange;
    // Rebuilds only when the glass flag really differs, not on every environment or parent change.
    if (moved && isSettingsGlass(this) != m_glass)
        rebuild();
    return QWidget::event(event);
}

void AboutSettingsTab::rebuild()
{
    m_glass = isSettingsGlass(this);
    if (m_body) {
        // The old body is hidden now so it vanishes at once, while its deletion waits for the
        // event loop.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    // Reset so that a layout without a support mail leaves no stale button to connect.
    m_reportButton = nullptr;
    if (m_glass)
        buildGlass(m_body);
    else
        buildPlain(m_body);
    // layout() is the QVBoxLayout made in the constructor, which is why the cast holds.
    addWithRoom(static_cast<QBoxLayout *>(layout()), m_body, cardShadowRoom());
    // Connected after each build, since every rebuild makes a new button.
    if (m_reportButton)
        connect(m_reportButton, &QAbstractButton::clicked, this, &AboutSettingsTab::sendReport);
}

void AboutSettingsTab::buildGlass(QWidget *body)
{
    const Product &product = m_context.product();
    const QFont linkFont = weighted(Font::button12(), QFont::DemiBold);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *header = new QVBoxLayout;
    header->setSpacing(0);
    header->setContentsMargins(0, 16, 0, 16);
    // The icon is added only when one exists; otherwise the name is the first line.
    if (AppIcon::exists())
        addCentred(header, new AppIcon(88), 88);
    addCentred(header, text(product.name, Font::onboardingTitle(), Ink::primary()), 420, 8);
    addCentred(header, text(versionText(), Font::captionText(), Ink::secondary()), 420, 2);
    addCentred(header, text(m_aboutLine, Font::body13(), Ink::primary()), 420, 12);
    addCentred(header, text(privacyText(), Font::captionText(), Ink::secondary()), 420, 8);
    header->addSpacing(12);
    auto *maker = new QHBoxLayout;
    maker->setSpacing(12);
    maker->addStretch();
    maker->addWidget(text(Copy::Settings::legalName(), Font::captionText(), Ink::tertiary()));
    // The site link is added only when a site address is configured.
    if (const std::optional<QUrl> site = m_context.config().siteURL())
        maker->addWidget(new LinkButton(Copy::Settings::siteLink(product), *site, linkFont));
    maker->addStretch();
    header->addLayout(maker);
    column->addLayout(header);

    // The support card appears only with a support mail link, and its pill button becomes the
    // report button.
    if (m_mail) {
        const QString address = *m_context.config().supportEmail();
        auto *card = new SettingsCard(std::nullopt);
        auto *actions = new QWidget;
        auto *stack = new QVBoxLayout(actions);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(8);
        auto *report = new PillButton(Copy::Diagnostics::button());
        stack->addWidget(report, 0, Qt::AlignRight);
        stack->addWidget(new LinkButton(address, *m_mail, linkFont), 0, Qt::AlignRight);
        card->addRow(new SettingsRow(Copy::Settings::supportLine(address),
                                     Copy::Diagnostics::caption(address, product), actions));
        m_reportButton = report;
        addWithRoom(column, card, cardShadowRoom());
    }

    // Other apps appear only once a load has brought some; the list is empty until then.
    if (!m_others.isEmpty()) {
        auto *card = new SettingsCard(Copy::Settings::otherApps(product));
        // The row for the whole box comes first, and only when its page address is configured.
        if (const std::optional<QUrl> box = m_context.config().boxPageURL()) {
            card->addRow(new SettingsRow(Copy::Settings::getAllInBox(product), std::nullopt,
                                         new LinkButton(Copy::Settings::download(), *box, linkFont)));
        }
        for (const BoxCatalog::App &app : std::as_const(m_others)) {
            card->addRow(new SettingsRow(app.name, app.line,
                                         new LinkButton(Copy::Settings::download(), app.url, linkFont)));
        }
        addWithRoom(column, card, cardShadowRoom());
    }
}

void AboutSettingsTab::buildPlain(QWidget *body)
{
    const Product &product = m_context.product();
    auto *column = new QVBoxLayout(body);
    // The plain layout has no card around it, so it keeps its own 28-point margins.
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(10);

    if (AppIcon::exists())
        addCentred(column, new AppIcon(96), 96);
    addCentred(column, text(product.name, Font::system(22, QFont::DemiBold), Ink::primary()), 380);
    addCentred(column, text(versionText(), Font::body13(), Ink::secondary()), 380);
    addCentred(column, text(m_aboutLine, Font::body13(), Ink::primary()), 380, 6);
    addCentred(column, text(privacyText(), callout(), Ink::secondary()), 380);
    addCentred(column, text(Copy::Settings::legalName(), callout(), Ink::secondary()), 380, 8);
    if (const std::optional<QUrl> site = m_context.config().siteURL())
        addCentred(column, new LinkButton(Copy::Settings::siteLink(product), *site, callout()), 380);

    // The same support parts as the glass layout, stacked and centred in the column instead of
    // placed in a card row.
    if (m_mail) {
        const QString address = *m_context.config().supportEmail();
        addCentred(column, new LinkButton(Copy::Settings::supportLine(address), *m_mail, callout()), 380);
        auto *report = new PillButton(Copy::Diagnostics::button());
        addCentred(column, report, 380, 6);
        m_reportButton = report;
        addCentred(column, text(Copy::Diagnostics::caption(address, product), Font::captionText(), Ink::secondary()),
                   380);
    }

    if (!m_others.isEmpty()) {
        column->addSpacing(6);
        column->addWidget(new Divider);
        column->addSpacing(6);
        addCentred(column, text(Copy::Settings::otherApps(product), Font::title13(), Ink::primary()), 380);
        if (const std::optional<QUrl> box = m_context.config().boxPageURL())
            addCentred(column, new LinkButton(Copy::Settings::getAllInBox(product), *box, callout()), 380);
        for (const BoxCatalog::App &app : std::as_const(m_others)) {
            auto *row = new QWidget;
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            auto *words = new QVBoxLayout;
            words->setSpacing(1);
            words->addWidget(text(app.name, weighted(Font::body13(), QFont::Medium), Ink::primary()));
            words->addWidget(text(app.line, callout(), Ink::secondary()));
            line->addLayout(words, 1);
            line->addWidget(new LinkButton(Copy::Settings::download(), app.url, callout()), 0, Qt::AlignTop);
            // Fixed at 380 so the link lines up at the right edge of the column, while texts only
            // cap at that width.
            row->setFixedWidth(380);
            addCentred(column, row, 380);
        }
    }
    // The closing stretch keeps all the content at the top.
    column->addStretch();
}

void AboutSettingsTab::sendReport()
{
    // Without a fields callback the report carries no extra facts.
    m_report = Diagnostics::report(m_context, m_reportFields ? m_reportFields() : QList<DiagnosticReport::Fact>());
    auto *sheet = new DiagnosticsSheet(m_context, *m_report, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The report is kept in m_report until the sheet finishes, then reset.
    connect(sheet, &QDialog::finished, this, [this] { m_report.reset(); });
    m_sheet = sheet;
    // open() shows the sheet window-modal and returns at once, and WA_DeleteOnClose frees the
    // sheet when it closes.
    sheet->open();
}

} // namespace HarbrixUI
