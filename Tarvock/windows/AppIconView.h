#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QImage>
#include <QWidget>

namespace Tarvock {

// The icon of a made app's bundle. It shows the cached icon at once, and
// otherwise loads it off the GUI thread; while a new key loads it keeps the
// picture it loaded itself for the earlier one. Decorative: assistive
// technologies skip it.
class AppIconView final : public QWidget, public HarbrixUI::AccessibleControl
{
    Q_OBJECT

public:
    explicit AppIconView(const QString &bundle, QWidget *parent = nullptr);

    [[nodiscard]] const QString &bundle() const { return m_bundle; }
    void setBundle(const QString &bundle);
    // Shows another app's bundle: nothing until its icon is there, never
    // the picture of the app before.
    void replaceBundle(const QString &bundle);
    // Reads the bundle's modification time again and loads on a new key.
    void refresh();

    [[nodiscard]] const QString &key() const { return m_key; }
    // What the view shows now; empty while clear.
    [[nodiscard]] QImage shown() const;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    void addAccessibleState(QAccessible::State &state) const override { state.invisible = true; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_bundle;
    QString m_key;
    QImage m_loaded;
    int m_run = 0;
};

} // namespace Tarvock
