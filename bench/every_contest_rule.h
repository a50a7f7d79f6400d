#pragma once
#include "app/main_window.h"

// The open log book scored with every rule block on, its score panel shown.
inline void scoreWithEveryContestRule()
{
    Form1->puntosea = "1";
    Form1->puntosdx = "3";
    Form1->multidx = "1";
    Form1->multimatricula = "2";
    Form1->multiea = "1";
    Form1->distritos = 1;
    Form1->distritosea = 1;
    Form1->muestraPuntuacion(true);
}
