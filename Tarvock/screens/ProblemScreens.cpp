/*
 * Opens the browse window from a module path inside `folder`, passes the problem it reports to
 * tellBrowseProblem, then looks among top-level widgets for a visible one named browseProblem and
 * saves its picture as browse-problem.png. The message must be showing before the grab, and it is
 * closed afterwards.
 */
#include "Tarvock/screens/ProblemScreens.h"

#include "Tarvock/app/AppDelegate.h"
#include "Tarvock/windows/OpenBrowseWindow.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QTextStream>
#include <QUrl>

namespace Tarvock::Screens {

bool renderBrowseProblem(const QDir &folder, QTextStream &err)
{
    // The problem as a missing module gives it.
    const std::optional<QString> problem = openBrowseWindow(folder.filePath(QStringLiteral("TarvockBrowse.so")),
                                                            QUrl(QStringLiteral("https://example.com")), {});
    // When openBrowseWindow reports no problem, an empty message is passed on.
    tellBrowseProblem(problem.value_or(QString()));
    QMessageBox *box = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"browseProblem" && widget->isVisible())
            box = qobject_cast<QMessageBox *>(widget);
    }
    const QString path = folder.filePath(QStringLiteral("browse-problem.png"));
    // A missing box, or a widget that is not a QMessageBox, is reported the same way as a failed
    // save.
    if (!box || !box->grab().toImage().save(path)) {
        err << "cannot write " << path << "\n";
        return false;
    }
    box->close();
    return true;
}

} // namespace Tarvock::Screens
