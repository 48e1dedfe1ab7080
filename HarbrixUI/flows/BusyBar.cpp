#include "HarbrixUI/flows/BusyBar.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/GlassProgress.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/FlowDashes.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace HarbrixUI {

namespace {

constexpr int barHeight = 6;

// A capsule track with dashes marching along it; it only decorates.
class Unknown final : public QWidget
{
public:
    explicit Unknown(QWidget *parent)
        : QWidget(parent)
        , m_dashes(new FlowDashes({0, 0.5}, {1, 0.5}, std::nullopt, 0.8, 3, this))
    {
        setFixedHeight(barHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(Shapes::capsule(rect()), Surface::control().resolve(this));
    }
    void resizeEvent(QResizeEvent *) override
    {
        m_dashes->setGeometry(rect());
        m_dashes->setMask(QRegion(Shapes::capsule(rect()).toFillPolygon().toPolygon()));
    }

private:
    FlowDashes *m_dashes;
};

bool sameShape(const BusyBar::Task &a, const BusyBar::Task &b)
{
    return a.value.has_value() == b.value.has_value() && bool(a.stop) == bool(b.stop)
        && a.also.has_value() == b.also.has_value() && (!a.also || a.also->title == b.also->title)
        && a.label == b.label && a.sentence == b.sentence;
}

} // namespace

BusyBar::BusyBar(const Task &task, QWidget *parent)
    : QWidget(parent)
{
    setMinimumHeight(36);
    build(task);
}

void BusyBar::setTask(const Task &task)
{
    if (!sameShape(task, m_task)) {
        build(task);
        return;
    }
    m_task = task;
    if (m_progress && task.value)
        m_progress->setValue(*task.value);
}

void BusyBar::build(const Task &task)
{
    m_task = task;
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    delete layout();
    m_buttons.clear();
    m_progress = nullptr;
    m_dashes = nullptr;

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(Space::m));
    auto *column = new QVBoxLayout;
    column->setSpacing(int(Space::xs));
    m_sentence = new TextBlock(task.sentence, Font::body13(), Ink::primary(), this);
    m_sentence->setMaximumLines(1);
    column->addWidget(m_sentence);
    if (task.value) {
        m_progress = new GlassProgress(task.label.value_or(task.sentence), *task.value, barHeight, this);
        column->addWidget(m_progress);
    } else {
        m_dashes = new Unknown(this);
        column->addWidget(m_dashes);
    }
    row->addLayout(column, 1);
    const auto add = [this, row](const QString &title, const std::function<void()> &run) {
        auto *button = new PillButton(title, {}, this);
        connect(button, &QAbstractButton::clicked, this, [run] {
            if (run)
                run();
        });
        row->addWidget(button);
        m_buttons.append(button);
    };
    if (task.also)
        add(task.also->title, task.also->run);
    if (task.stop)
        add(HarbrixKit::Copy::Doing::stop(), task.stop);
}

} // namespace HarbrixUI
