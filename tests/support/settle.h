#pragma once
#include <QApplication>

// Lets what is pending run, layouts and paints included, as after a handler returns.
inline void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}
