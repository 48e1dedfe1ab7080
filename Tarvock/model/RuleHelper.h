#pragma once

#include <QObject>
#include <QString>

class QProcess;

namespace Tarvock {

// Runs the template's rule-store helper, one run at a time: requests that
// arrive while it runs fold into exactly one more run after it ends.
class RuleHelper : public QObject
{
    Q_OBJECT

public:
    explicit RuleHelper(const QString &program, QObject *parent = nullptr);

    [[nodiscard]] const QString &program() const { return m_program; }
    [[nodiscard]] bool isRunning() const { return m_running; }
    void run();

signals:
    void ended();

private:
    void finished();

    QString m_program;
    QProcess *m_process = nullptr;
    bool m_running = false;
    bool m_rerun = false;
};

} // namespace Tarvock
