#pragma once

#include "HarbrixUI/look/AccessibleControl.h"
#include "SiteAppCore/lookup/IconChoice.h"

#include <QWidget>

#include <optional>

namespace Tarvock {

class PlateView;

// What a first-time user sees under the field of an empty library: a mock
// address becoming an app with its icon and name, and a line on what to do.
class FirstRunExample final : public QWidget
{
    Q_OBJECT

public:
    explicit FirstRunExample(QWidget *parent = nullptr);

    // The example app's letter icon, made once.
    [[nodiscard]] static const std::optional<SiteAppCore::IconChoice> &exampleIcon();

    [[nodiscard]] PlateView *plate() const { return m_plate; }
    [[nodiscard]] QWidget *exampleRow() const { return m_row; }

private:
    QWidget *m_row;
    PlateView *m_plate;
};

} // namespace Tarvock
