#include "HarbrixUI/frame/GroupedForm.h"

#include "HarbrixUI/look/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace HarbrixUI {

namespace {

// One section: the panel and the hairlines between its shown rows.
class FormSection final : public QWidget
{
public:
    FormSection()
    {
        m_rows = new QVBoxLayout(this);
        m_rows->setContentsMargins(0, 0, 0, 0);
        m_rows->setSpacing(1);
    }

    // Adds a row that `inside` lays out. The padding lies inside the row,
    // so the rings and glows of the controls at its edges have room.
    void add(QBoxLayout *inside)
    {
        auto *padded = new QWidget(this);
        padded->setLayout(inside);
        inside->setContentsMargins(int(GroupedForm::sidePadding), int(GroupedForm::rowPadding),
                                   int(GroupedForm::sidePadding), int(GroupedForm::rowPadding));
        m_rows->addWidget(padded);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(Surface::control().resolve(this));
        painter.setPen(QPen(Surface::controlStroke().resolve(this), 1));
        painter.drawRoundedRect(panel, GroupedForm::radius, GroupedForm::radius);
        painter.setRenderHint(QPainter::Antialiasing, false);
        bool first = true;
        for (int i = 0; i < m_rows->count(); ++i) {
            const QWidget *row = m_rows->itemAt(i)->widget();
            if (!row || row->isHidden())
                continue;
            if (!first) {
                painter.fillRect(QRectF(GroupedForm::sidePadding, row->y() - 1, width() - 2 * GroupedForm::sidePadding, 1),
                                 Surface::hairline().resolve(this));
            }
            first = false;
        }
    }

private:
    QVBoxLayout *m_rows;
};

} // namespace

GroupedForm::GroupedForm(QWidget *parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(int(sectionSpacing));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void GroupedForm::addSection()
{
    auto *section = new FormSection;
    m_column->addWidget(section);
    m_sections.append(section);
}

void GroupedForm::addRow(QWidget *row)
{
    auto *inside = new QVBoxLayout;
    inside->addWidget(row);
    addLine(inside);
}

void GroupedForm::addRow(QWidget *label, QWidget *control)
{
    // Laid out in the padded row itself: a holder of its own, without
    // margins, would cut the control's ring.
    auto *line = new QHBoxLayout;
    line->setSpacing(int(Space::m));
    line->addWidget(label, 1);
    line->addWidget(control, 0, Qt::AlignVCenter);
    addLine(line);
}

void GroupedForm::addLine(QBoxLayout *line)
{
    if (m_sections.isEmpty())
        addSection();
    static_cast<FormSection *>(m_sections.last())->add(line);
}

} // namespace HarbrixUI
