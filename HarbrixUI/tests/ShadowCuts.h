#pragma once

#include "HarbrixUI/windows/SettingsCard.h"

#include <QImage>
#include <QScrollArea>
#include <QStringList>

#include <cstdlib>
#include <functional>

// Where the shadows of the settings cards on `screen` are cut off: just
// beside each side of a card's face and just under it the grey levels must
// start darker than they end further out and lighten step by step, with no
// line where some widget's rect ends. Only what a scroll area shows of a card
// counts.
inline QStringList shadowCuts(QWidget *screen)
{
    QImage image(screen->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    screen->render(&image);
    QStringList cuts;
    for (const HarbrixUI::SettingsCard *card : screen->findChildren<HarbrixUI::SettingsCard *>()) {
        if (!card->isVisibleTo(screen))
            continue;
        const QRect face(card->body()->mapTo(screen, QPoint()), card->body()->size());
        QRect view = screen->rect();
        for (QWidget *up = card->parentWidget(); up && up != screen; up = up->parentWidget()) {
            if (qobject_cast<QScrollArea *>(up->parentWidget()))
                view = QRect(up->mapTo(screen, QPoint()), up->size());
        }
        const QRect shown = face & view;
        if (shown.isEmpty())
            continue;
        const auto fade = [&](const QString &side, const std::function<QPoint(int)> &at, int reach) {
            if (!image.rect().contains(at(reach))) {
                cuts.append(side + QStringLiteral(" runs off the screen"));
                return;
            }
            QList<int> levels;
            for (int d = 1; d <= reach; ++d)
                levels.append(qGray(image.pixel(at(d))));
            if (levels.constFirst() > levels.constLast() - 2)
                cuts.append(side + QStringLiteral(" shows no shadow"));
            for (int i = 1; i < levels.size(); ++i) {
                if (std::abs(levels.at(i) - levels.at(i - 1)) > 3)
                    cuts.append(side + QStringLiteral(" is cut %1 points out").arg(i + 1));
            }
        };
        const int y = shown.center().y();
        fade(QStringLiteral("left"), [&](int d) { return QPoint(face.left() - d, y); }, 12);
        fade(QStringLiteral("right"), [&](int d) { return QPoint(face.right() + d, y); }, 12);
        if (face.bottom() + 6 <= view.bottom())
            fade(QStringLiteral("bottom"), [&](int d) { return QPoint(face.center().x(), face.bottom() + d); }, 6);
    }
    return cuts;
}
