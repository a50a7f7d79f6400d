#pragma once
#include <QString>
#include <array>

// One label model of "Modelo de Etiqueta": measures in tenths of a millimetre.
struct LabelModel
{
    const char *caption;
    const char *templateFile; // relative to the program folder
    int qsos;                 // QSOs per label
    int x0, y0;               // first label
    int width, height;        // label
    bool a5;                  // A5 sheet (1600 x 2156), else A4 (2100 x 2970)
    int highestFirst;         // maximum of the first-label box
};

constexpr int kLabelModelCount = 15;
const std::array<LabelModel, kLabelModelCount> &labelModels();
