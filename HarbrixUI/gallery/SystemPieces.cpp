// The gallery's sheet of the frame's system pieces: the permission step,
// waiting and granted, and one display's layer of the area picker.

#include "Sheets.h"

#include "HarbrixKit/config/Product.h"
#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixKit/models/Permission.h"
#include "HarbrixUI/frame/AreaSelector.h"
#include "HarbrixUI/frame/PermissionStep.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Backdrop.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/windows/SectionLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace HarbrixUI;

namespace {

// The picker's layer over a stand-in for a desktop, rendered as a picture.
class PickerStill final : public QWidget
{
public:
    // The layer is given a plain child flag so it is drawn as part of this widget and not as a
    // window of its own. It covers the whole 520 by 300 area. Its selection, 240 by 150 at (120,
    // 60), overlaps the lighter rectangle painted at (40, 30).
    explicit PickerStill(Appearance appearance)
    {
        setFixedSize(520, 300);
        // The layer, a window of its own in a pick, sits here as a child.
        m_layer.setParent(this, Qt::Widget);
        m_layer.setLook({QColor(255, 55, 95), QStringLiteral("Drag over the part to capture")});
        m_layer.setGeometry(rect());
        m_layer.setSelection(QRectF(120, 60, 240, 150));
        // The desktop colour is picked by appearance, one shade for dark and one for light.
        m_desktop = appearance == Appearance::dark ? QColor(40, 44, 60) : QColor(196, 208, 226);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_desktop);
        painter.fillRect(QRect(40, 30, 300, 180), m_desktop.lighter(130));
    }

private:
    // The layer is a member held by value. It is destroyed before the QWidget base, and as it goes
    // it leaves its parent's list of children, so the parent never deletes it a second time.
    SelectionView m_layer;
    QColor m_desktop;
};

// Builds one permission step, waiting or granted. Its two callbacks are empty because the step is
// only drawn. The width is fixed at 640, so both steps in the row are the same width.
QWidget *step(bool granted)
{
    const HarbrixKit::Product product{QStringLiteral("Beacon"), QStringLiteral("BrimCask"), 4};
    const PermissionStep::Texts texts{QStringLiteral("Let Beacon see the screen"),
                                      QStringLiteral("Beacon reads the window under the pointer to name it. "
                                                     "Nothing leaves this computer."),
                                      QStringLiteral("lock.fill")};
    auto *view = new PermissionStep(HarbrixKit::Permission::screenRecording(), product, texts, granted, [] {}, true,
                                    [] {});
    view->setFixedWidth(640);
    return view;
}

} // namespace

QWidget *systemSheet(Appearance appearance)
{
    auto *root = new Backdrop;
    setAppearance(root, appearance);
    setOffscreen(root, true);
    setAccent(root, Accent(HarbrixKit::AccentPair::kitDefault()));
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(new SectionLabel(QStringLiteral("Permission step, waiting and turned on")));
    auto *steps = new QHBoxLayout;
    steps->setSpacing(32);
    // AlignTop keeps the two steps lined up at their tops even when their heights differ.
    steps->addWidget(step(false), 0, Qt::AlignTop);
    steps->addWidget(step(true), 0, Qt::AlignTop);
    column->addLayout(steps);
    column->addWidget(new SectionLabel(QStringLiteral("Area picker over a display")));
    column->addWidget(new PickerStill(appearance));
    // The sheet takes its size hint as-is, so its size depends on the two steps and the picker
    // still.
    root->resize(root->sizeHint());
    root->show();
    return root;
}
