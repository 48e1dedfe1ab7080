#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QAbstractButton>
#include <QColor>

class QColorDialog;

namespace HarbrixUI {

class ColorLink;

// A colour swatch that opens the application's one colour panel and follows
// it: while this well is the last one opened, each colour the user moves the
// panel to is reported through picked(). It shows the colour its owner sets.
class GlassColorWell final : public QAbstractButton, public AccessibleControl
{
    Q_OBJECT

public:
    static constexpr qreal swatchSide = 18;
    static constexpr qreal inset = 4;

    GlassColorWell(const QString &title, const QColor &selection, bool supportsOpacity, QWidget *parent = nullptr);
    ~GlassColorWell() override;

    [[nodiscard]] QColor selection() const { return m_selection; }
    void setSelection(const QColor &selection);

    // Opens the colour panel on this well's colour; the panel follows it.
    void open();
    // Stops following the panel.
    void stop();
    [[nodiscard]] bool isFollowed() const;

    // The application's colour panel, made on first use and never closed by
    // the wells.
    [[nodiscard]] static QColorDialog *panel();

    [[nodiscard]] QSize sizeHint() const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    [[nodiscard]] QString accessibleLabel() const override { return m_title; }

signals:
    void picked(const QColor &color);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void hideEvent(QHideEvent *event) override;

private:
    QString m_title;
    QColor m_selection;
    bool m_supportsOpacity;
    ColorLink *m_link;
};

} // namespace HarbrixUI
