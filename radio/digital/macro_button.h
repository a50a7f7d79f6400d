#pragma once
#include <QColor>
#include <QPushButton>

// A macro button drawn in the colour of the panel it stands on (the macro's
// colour), its caption in the macro's font colour, or in black or white where
// that colour would not read against the button.
class TMacroButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The text colour itself when it reads against the background (contrast of
// at least 3 to 1), otherwise black or white, whichever reads better.
QColor readableTextColour(const QColor &text, const QColor &background);
