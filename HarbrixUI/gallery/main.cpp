// The kit gallery: draws every control of the kit in the light and the dark
// appearance into PNG files, so the kit can be reviewed without running the
// application.
//
//     HarbrixUIGallery <output folder>

#include "Sheets.h"

#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/controls/DangerButton.h"
#include "HarbrixUI/controls/DangerIconLabel.h"
#include "HarbrixUI/controls/GlowSwitch.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Appearance.h"
#include "HarbrixUI/look/Backdrop.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/HoverLift.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/windows/SectionLabel.h"
#include "Platform/Bundle.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTextStream>
#include <QVBoxLayout>

using namespace HarbrixUI;

namespace {

// Images are drawn at twice the widget size; render sets this as the image's pixel ratio.
constexpr qreal scale = 2;

// Sends a left-button press at the button's centre without a matching release, so the button
// reports isDown and is drawn pressed.
void press(QAbstractButton *button)
{
    const QPointF centre = QRectF(button->rect()).center();
    QMouseEvent event(QEvent::MouseButtonPress, centre, button->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &event);
}

// Adds a small gap, a section label and a horizontal row to the column, and returns the row for
// the caller to fill.
QHBoxLayout *row(QVBoxLayout *column, const QString &title)
{
    column->addSpacing(Space::s);
    column->addWidget(new SectionLabel(title));
    auto *line = new QHBoxLayout;
    line->setSpacing(int(Space::m));
    column->addLayout(line);
    return line;
}

// A small square that paints one symbol in an ink.
class SymbolTile final : public QWidget
{
public:
    explicit SymbolTile(const QString &name)
        : m_name(name)
    {
        setFixedSize(28, 28);
    }

protected:
    // The symbol is painted inset by 4 pixels on each side, which is a 20 by 20 area in the 28 by
    // 28 tile. It uses the danger ink as resolved for this widget.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        Symbol::paint(painter, m_name, QRectF(rect()).adjusted(4, 4, -4, -4), Ink::danger().resolve(this));
    }

private:
    QString m_name;
};

// Builds the first gallery sheet. The backdrop is given its appearance, offscreen flag and accent
// before any controls are added, and then one titled row is added per group. Pressed and hovered
// states cannot be set at construction, so they are driven by events after show().
QWidget *sheet(Appearance appearance)
{
    auto *root = new Backdrop;
    setAppearance(root, appearance);
    setOffscreen(root, true);
    setAccent(root, Accent(HarbrixKit::AccentPair::tarvock()));

    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(int(Space::xl), int(Space::xl), int(Space::xl), int(Space::xl));
    column->setSpacing(int(Space::s));

    QHBoxLayout *line = row(column, QStringLiteral("Capsule buttons"));
    line->addWidget(new PillButton(QStringLiteral("Cancel")));
    line->addWidget(new PillButton(QStringLiteral("Make App"), {.prominent = true}));
    line->addWidget(new PillButton(QStringLiteral("Show All"), {.large = true}));
    line->addWidget(new PillButton(QStringLiteral("Get Started"), {.prominent = true, .large = true}));
    line->addStretch();

    line = row(column, QStringLiteral("Pressed and disabled"));
    auto *pressedPlain = new PillButton(QStringLiteral("Pressed"));
    auto *pressedProminent = new PillButton(QStringLiteral("Pressed"), {.prominent = true});
    auto *offPlain = new PillButton(QStringLiteral("Disabled"));
    auto *offProminent = new PillButton(QStringLiteral("Disabled"), {.prominent = true});
    offPlain->setEnabled(false);
    offProminent->setEnabled(false);
    // The pressed buttons are added like any other button here. They are pressed only after the
    // sheet has been shown.
    for (QWidget *button : {pressedPlain, pressedProminent, offPlain, offProminent})
        line->addWidget(button);
    line->addStretch();

    line = row(column, QStringLiteral("Danger button"));
    auto *danger = new DangerButton(QStringLiteral("Move to Trash"));
    auto *dangerPressed = new DangerButton(QStringLiteral("Pressed"));
    auto *dangerOff = new DangerButton(QStringLiteral("Disabled"));
    dangerOff->setEnabled(false);
    for (QWidget *button : {danger, dangerPressed, dangerOff})
        line->addWidget(button);
    line->addStretch();

    line = row(column, QStringLiteral("Switches"));
    auto *bare = new GlowSwitch(QStringLiteral("Bare"));
    bare->setLabelsHidden(true);
    auto *bareOn = new GlowSwitch(QStringLiteral("Bare on"));
    bareOn->setLabelsHidden(true);
    bareOn->setChecked(true);
    line->addWidget(bare);
    line->addWidget(bareOn);
    line->addStretch();

    auto *settings = new QWidget;
    auto *settingsColumn = new QVBoxLayout(settings);
    settingsColumn->setContentsMargins(int(Space::l), int(Space::m), int(Space::l), int(Space::m));
    auto *login = new GlowSwitch(QStringLiteral("Open at login"));
    auto *menuBar = new GlowSwitch(QStringLiteral("Show in the menu bar"));
    menuBar->setChecked(true);
    settingsColumn->addWidget(login);
    settingsColumn->addWidget(menuBar);
    card(settings, Radius::card);
    row(column, QStringLiteral("Card with switches"))->addWidget(settings);

    auto *lifted = new QWidget;
    auto *liftedColumn = new QVBoxLayout(lifted);
    liftedColumn->setContentsMargins(int(Space::l), int(Space::m), int(Space::l), int(Space::m));
    liftedColumn->addWidget(new DangerIconLabel(QStringLiteral("exclamationmark.triangle.fill"),
                                                QStringLiteral("That doesn't look like a web address. Try one "
                                                               "like app.example.com.")));
    card(lifted, Radius::card);
    // The lift is kept only so that it exists. It takes effect through the Enter event sent at the
    // end, and Q_UNUSED keeps the variable from being flagged.
    HoverLift *lift = hoverLift(lifted, Radius::card);
    row(column, QStringLiteral("Warning line on a hovered card"))->addWidget(lifted);

    line = row(column, QStringLiteral("Kit default accent and symbols"));
    auto *kit = new QWidget;
    // The container carries the kit's default accent, so the button and switch inside it can show
    // that accent next to the root's.
    setAccent(kit, Accent(HarbrixKit::AccentPair::kitDefault()));
    auto *kitLine = new QHBoxLayout(kit);
    // Room for the glows, which the container would clip.
    kitLine->setContentsMargins(int(Space::m), int(Space::m), int(Space::m), int(Space::m));
    kitLine->setSpacing(int(Space::m));
    kitLine->addWidget(new PillButton(QStringLiteral("Continue"), {.prominent = true}));
    auto *kitSwitch = new GlowSwitch(QStringLiteral("On"));
    kitSwitch->setLabelsHidden(true);
    kitSwitch->setChecked(true);
    kitLine->addWidget(kitSwitch);
    line->addWidget(kit);
    line->addWidget(new SymbolTile(QStringLiteral("exclamationmark.triangle.fill")));
    line->addStretch();
    column->addStretch();

    // The width is fixed at 640. The height comes from the size hint plus one xl space of extra
    // room at the bottom.
    root->resize(640, root->sizeHint().height() + int(Space::xl));
    root->show();
    // Pressing happens only after show(), once the buttons are laid out and visible. press sends
    // no release, so the buttons stay down while the sheet is rendered.
    const QList<QAbstractButton *> pressed{pressedPlain, pressedProminent, dangerPressed};
    for (QAbstractButton *button : pressed)
        press(button);
    // A synthetic Enter event puts the card in its hovered state, so the lift attached above
    // appears in the still image. The pointer is never actually moved.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(lifted, &enter);
    Q_UNUSED(lift);
    return root;
}

// The image is scale times the widget's size, and its pixel ratio is set to match, so the widget
// still paints in its own logical coordinates. For example, a 640-wide sheet becomes a
// 1280-pixel-wide image. The image is cleared to transparent first, so anything the widget leaves
// unpainted stays clear. The return value is whether saving succeeded.
bool render(QWidget *widget, const QString &path)
{
    QImage image((QSizeF(widget->size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    widget->render(&image);
    return image.save(path);
}

// What a sheet shows may be a window of its page, a dialog the page owns:
// the page goes, and the dialog with it.
QWidget *pageOf(QWidget *shown)
{
    // Follows parentWidget up to the topmost widget. A plain page returns itself, and a dialog
    // whose parent is a page returns that page.
    QWidget *page = shown;
    while (QWidget *parent = page->parentWidget())
        page = parent;
    return page;
}

} // namespace

int main(int argc, char **argv)
{
    // By default the offscreen platform is used so the gallery runs without a display. A
    // QT_QPA_PLATFORM value that is already set takes precedence.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Bundle lookups are pointed at the path the build supplies through TARVOCK_GALLERY_BUNDLE.
    Platform::Bundle::setMainPathForTests(QStringLiteral(TARVOCK_GALLERY_BUNDLE));
    QApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments();
    // The program takes exactly one argument. A usage error exits with 2, while failures to make
    // the folder or write a file exit with 1.
    if (arguments.size() != 2) {
        err << "usage: HarbrixUIGallery <output folder>\n";
        return 2;
    }
    const QDir folder(arguments.at(1));
    // mkpath(".") creates the folder and any missing parent folders, and it succeeds when the
    // folder already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        err << "cannot make " << folder.path() << "\n";
        return 1;
    }
    using Sheet = QWidget *(*)(Appearance);
    // Each entry pairs a builder with the file-name prefix its two images get.
    const std::pair<Sheet, QString> sheets[] = {{sheet, QStringLiteral("kit")},
                                                {controlsSheet, QStringLiteral("controls")},
                                                {noticesSheet, QStringLiteral("notices")},
                                                {settingsSheet, QStringLiteral("settings")},
                                                {pickersSheet, QStringLiteral("pickers")},
                                                {listsSheet, QStringLiteral("lists")},
                                                {motionSheet, QStringLiteral("motion")},
                                                {flowsSheet, QStringLiteral("flows")},
                                                {shellSheet, QStringLiteral("shell")},
                                                {settingsTabsSheet, QStringLiteral("settings-tabs")},
                                                {settingsGlassTabsSheet, QStringLiteral("settings-tabs-glass")},
                                                {reportSheet, QStringLiteral("report")},
                                                {systemSheet, QStringLiteral("system")}};
    const std::pair<Appearance, QString> appearances[] = {{Appearance::light, QStringLiteral("light")},
                                                          {Appearance::dark, QStringLiteral("dark")}};
    // Sheets make up the outer loop and appearances the inner one, so files come in pairs:
    // kit-light.png and then kit-dark.png, then controls-light.png and controls-dark.png, and so
    // on.
    for (const auto &[make, sheetName] : sheets) {
        for (const auto &[appearance, appearanceName] : appearances) {
            const QString path = folder.filePath(sheetName + QLatin1Char('-') + appearanceName + QStringLiteral(".png"));
            QWidget *shown = make(appearance);
            // Events queued while the sheet was built, such as layout requests, are handled here
            // so the widget is drawn in its settled state.
            QCoreApplication::processEvents();
            if (!render(shown, path)) {
                err << "cannot write " << path << "\n";
                // The run stops at the first file that cannot be written. Files already written
                // stay on disk.
                return 1;
            }
            // The whole page is deleted, not just the widget that was rendered, so a dialog the
            // page owns goes with it. With 13 sheets in two appearances, 26 files are written and
            // 26 pages are freed.
            delete pageOf(shown);
        }
    }
    return 0;
}
