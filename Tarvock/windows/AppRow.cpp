/*
 * One library row that can be handed from app to app. stateOf works out the row's text, glyph and
 * Update action from the model, and follow applies them to the widgets. setApp switches the row to
 * another app, and the icon, name and address then show it. The More menu is built on first use
 * and its actions read m_app when triggered. showEvent plays a one-time bump for the app made last
 * until the row has landed.
 */
#include "Tarvock/windows/AppRow.h"

#include "HarbrixUI/controls/MenuOpener.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/SymbolButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/MenuPalette.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Bump.h"
#include "HarbrixUI/motion/StateSymbol.h"
#include "SiteAppCore/making/GalleryApps.h"
#include "SiteAppCore/record/SiteAddress.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/AppIconView.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace Tarvock {

namespace Words = SiteAppCore::TarvockWords;
using namespace HarbrixUI;
using Kind = StateFace::Kind;

namespace {

// The icon's square side, in pixels.
constexpr int iconSide = 40;
constexpr qreal glyphSide = 18;
constexpr double glyphTurnsFor = 20;
// The More button's square side, in pixels.
constexpr int moreSide = 28;
constexpr qreal bumpScale = 1.025;

// The found and off marks return empty text, so they show only a glyph.
QString markText(const StateFace &mark)
{
    switch (mark.kind) {
    case Kind::waiting:
        return Words::waiting();
    case Kind::working:
        return Words::updating();
    case Kind::done:
        return Words::updated();
    case Kind::needsAction:
        return Words::notUpdated();
    case Kind::found:
    case Kind::off:
        break;
    }
    return {};
}

} // namespace

// The text follows a fixed precedence: running, then the update mark, then a gallery fix, then
// made. An update mark is ignored while the app runs. For example, a running app made last gets
// the running text and, with no mark, the done glyph.
AppRow::State AppRow::stateOf(const TarvockModel &model, const SiteAppCore::MadeApp &app,
                              const QHash<QString, StateFace> &marks)
{
    State state;
    state.madeLast = model.justMade() == app.bundleId;
    const bool running = model.running().contains(app.bundleId);
    std::optional<StateFace> mark;
    if (!running && marks.contains(app.bundleId))
        mark = marks.value(app.bundleId);
    std::optional<SiteAppCore::GalleryPack::Entry> newer;
    // A gallery fix is looked for only once the model has a gallery.
    if (model.gallery())
        newer = SiteAppCore::GalleryApps::newerEntry(app.spec, model.gallery()->pack);

    if (running)
        state.text = Words::running();
    if (state.text.isEmpty() && mark)
        state.text = markText(*mark);
    if (state.text.isEmpty() && newer)
        state.text = Words::fixReady();
    if (state.text.isEmpty() && state.madeLast)
        state.text = Words::made();

    if (mark)
        state.glyph = mark;
    else if (state.madeLast)
        state.glyph = StateFace::done();

    // An outdated app takes the app update over a gallery fix.
    if (model.outdated().contains(app.bundleId))
        state.update = Update::app;
    else if (newer)
        state.update = Update::galleryFix;
    return state;
}

// The row lays out the icon, then the name over the address, then the state line, Update, Open and
// More. It starts with no update marks.
AppRow::AppRow(TarvockModel *model, const SiteAppCore::MadeApp &app, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_app(app)
{
    installAccessibility();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(Space::l), int(Space::m), int(Space::l), int(Space::m));
    row->setSpacing(int(Space::m));

    m_icon = new AppIconView(app.bundle);
    m_icon->setFixedSize(iconSide, iconSide);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(int(Space::xs));
    m_name = new TextBlock({}, Font::headline15(), Ink::primary());
    m_name->setMaximumLines(1);
    m_address = new TextBlock({}, Font::body13(), Ink::secondary());
    m_address->setMaximumLines(1);
    m_address->setElideMode(Qt::ElideMiddle);
    lines->addWidget(m_name);
    lines->addWidget(m_address);
    row->addLayout(lines, 1);
    row->addSpacing(int(Space::m));

    m_stateLine = new TextBlock({}, Font::body13(), Ink::secondary());
    // The state line keeps its preferred width, while the name column has stretch 1 and gives way,
    // eliding the address in the middle.
    m_stateLine->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_update = new PillButton(Words::update());
    m_open = new PillButton(Words::open());
    m_more = new SymbolButton(QStringLiteral("ellipsis"), Font::points(Font::body13()), Ink::secondary(),
                              Words::more());
    m_more->setFixedSize(moreSide, moreSide);
    // Tab reaches the menu like the row's other buttons.
    m_more->setFocusPolicy(Qt::TabFocus);
    for (QWidget *item : {static_cast<QWidget *>(m_stateLine),
                          static_cast<QWidget *>(m_update), static_cast<QWidget *>(m_open), static_cast<QWidget *>(m_more)})
        row->addWidget(item, 0, Qt::AlignVCenter);

    m_opener = new MenuOpener(m_more);
    connect(m_more, &QAbstractButton::clicked, this, [this] { m_opener->popUp(menu()); });

    // The action is chosen at click time from the current state, and Update::none emits nothing.
    connect(m_update, &QAbstractButton::clicked, this, [this] {
        if (m_state.update == Update::app)
            emit updateApp(m_app);
        else if (m_state.update == Update::galleryFix)
            emit updateWithGalleryFix(m_app);
    });
    connect(m_open, &QAbstractButton::clicked, this, [this] { m_model->openApp(m_app); });
    showApp();
    follow({});
}

// The menu is parented to the row. Its lambdas read m_app when triggered, so a reused row acts on
// the app it shows now.
QMenu *AppRow::menu()
{
    if (m_menu)
        return m_menu;
    m_menu = new QMenu(this);
    MenuPalette::follow(m_menu);
    m_menu->addAction(Words::edit(), this, [this] { m_model->beginEditing(m_app); });
    m_menu->addAction(Words::duplicate(), this, [this] { m_model->duplicate(m_app); });
    m_menu->addSeparator();
    m_menu->addAction(Words::showInFinder(), this, [this] { m_model->revealApp(m_app); });
    m_menu->addAction(Words::copyAddress(), this, [this] { m_model->calls().board().setText(m_app.spec.address); });
    m_menu->addSeparator();
    m_menu->addAction(Words::clearWebsiteDataMenu(), this, [this] { emit clearAsked(m_app); });
    m_menu->addAction(Words::moveToTrashMenu(), this, [this] {
        // The model's trash-logins setting is reset to false before the request is emitted.
        m_model->setTrashLogins(false);
        emit trashAsked(m_app);
    });
    return m_menu;
}

QAbstractButton *AppRow::updateButton() const
{
    return m_update;
}

QAbstractButton *AppRow::openButton() const
{
    return m_open;
}

QList<QWidget *> AppRow::tabOrder() const
{
    return {m_update, m_open, m_more};
}

// landed is stored even when the app is unchanged. A different bundle replaces the icon's bundle,
// and showApp then sets it again.
void AppRow::setApp(const SiteAppCore::MadeApp &app, bool landed)
{
    m_landed = landed;
    if (app == m_app)
        return;
    if (app.bundle != m_app.bundle) {
        // The row now stands for another app: nothing of the one before
        // may show or be acted on.
        m_icon->replaceBundle(app.bundle);
        if (m_menu)
            m_menu->close();
    }
    m_app = app;
    showApp();
}

void AppRow::showApp()
{
    m_icon->setBundle(m_app.bundle);
    m_name->setText(m_app.spec.name);
    m_address->setText(SiteAppCore::displayAddress(m_app.spec.address));
}

QString AppRow::accessibleLabel() const
{
    return m_app.spec.name;
}

// After the glyph is first made, it is only hidden, never removed. It goes just before the state
// line.
void AppRow::follow(const QHash<QString, StateFace> &marks)
{
    m_state = stateOf(*m_model, m_app, marks);
    // Most rows never show a glyph; it is made for the first one they do.
    if (m_state.glyph && !m_glyph) {
        m_glyph = new StateSymbol(*m_state.glyph, glyphSide, glyphTurnsFor);
        auto *row = static_cast<QHBoxLayout *>(layout());
        row->insertWidget(row->indexOf(m_stateLine), m_glyph, 0, Qt::AlignVCenter);
    }
    if (m_glyph) {
        m_glyph->setVisible(m_state.glyph.has_value());
        if (m_state.glyph)
            m_glyph->setFace(*m_state.glyph);
    }
    m_stateLine->setVisible(!m_state.text.isEmpty());
    m_stateLine->setText(m_state.text);
    m_update->setVisible(m_state.update != Update::none);
    // Update is disabled for every row while the model is updating.
    m_update->setEnabled(!m_model->updating());
}

// The icon refreshes on every show. The bump plays only for the app made last, and landed is set
// so that release records it and the bump does not play again.
void AppRow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_icon->refresh();
    if (m_state.madeLast && !m_landed) {
        m_landed = true;
        if (!m_bump)
            m_bump = bump(this, bumpScale);
        m_bump->trigger();
    }
}

} // namespace Tarvock
