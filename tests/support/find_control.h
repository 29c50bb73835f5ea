// SPDX-License-Identifier: MIT

#pragma once

#include "layout/control_layout.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

// The control of a window by its name and kind. A missing control stops the
// test binary with the name of the control, rather than with a crash on a
// null pointer somewhere after.
template <typename Control>
Control* find_control(const QObject& window, const QString& name)
{
    auto* found = window.findChild<Control*>(name);
    if (found == nullptr)
        qFatal("no control %s of the kind asked for", qPrintable(name));
    return found;
}

// The control a layout entry names.
template <typename Control>
Control* find_control(const QObject& window, const layout::Control& entry)
{
    return find_control<Control>(
        window, QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
}
