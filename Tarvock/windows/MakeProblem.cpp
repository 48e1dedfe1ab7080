/*
 * Keeps a danger label in step with the model's make problem: follow() copies the problem's text
 * into the label and shows this widget only while a problem exists.
 */
#include "Tarvock/windows/MakeProblem.h"

#include "HarbrixUI/controls/DangerIconLabel.h"
#include "Tarvock/model/TarvockModel.h"

#include <QVBoxLayout>

namespace Tarvock {

MakeProblem::MakeProblem(TarvockModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_label(new HarbrixUI::DangerIconLabel(QStringLiteral("exclamationmark.triangle.fill"), {}))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_label);
    connect(model, &TarvockModel::makeProblemChanged, this, &MakeProblem::follow);
    // Run once here so the first state matches the model before any change arrives.
    follow();
}

void MakeProblem::follow()
{
    const std::optional<QString> &problem = m_model->makeProblem();
    m_label->setTitle(problem.value_or(QString()));
    setVisible(problem.has_value());
}

} // namespace Tarvock
