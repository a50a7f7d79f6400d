#pragma once
#include <QImage>
#include <QScreen>
#include <QWidget>

// What the screen shows of a window: its backing store, painted piece by piece.
inline QImage onScreen(QWidget &window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}
