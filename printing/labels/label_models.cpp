#include "printing/labels/label_models.h"

const std::array<LabelModel, kLabelModelCount> &labelModels()
{
    static const std::array<LabelModel, kLabelModelCount> models{{
        {"APLI 70x35 (24-DINA4) 1 QSO - Logo", "etiquetas\\etiq35x70_1q_l.lab", 1, 0, 85, 700, 350, false, 23},
        {"APLI 70x35 (24-DINA4) 3 QSO", "etiquetas\\etiq35x70_3q.lab", 3, 0, 85, 700, 350, false, 23},
        {"APLI 70x35 (24-DINA4) 4 QSO", "etiquetas\\etiq35x70_4q.lab", 4, 0, 85, 700, 350, false, 23},
        {"APLI 105x35 (16-DINA4) 4 QSO - Logo", "etiquetas\\etiq35x105_4q_l.lab", 4, 0, 85, 1050, 350, false, 15},
        {"APLI 48.5x25.4 (44-DINA4) 1 QSO", "etiquetas\\etiq48x25_1q.lab", 1, 80, 88, 485, 254, false, 43},
        {"APLI 70x42.4 (21-DINA4) 7 QSO", "etiquetas\\etiq70x42_7q.lab", 7, 0, 0, 700, 424, false, 20},
        {"APLI 70x42.4 (21-DINA4) 3 QSO - Logo", "etiquetas\\etiq70x42_3q_l.lab", 3, 0, 0, 700, 424, false, 20},
        {"GENERICO 75x50 (8-DINA5) 1 QSO - Logo", "etiquetas\\etiq50x75_1q_l.lab", 1, 39, 25, 750, 480, true, 8},
        {"GENERICO 75x50 (8-DINA5) 1 QSO", "etiquetas\\etiq50x75_1q.lab", 1, 39, 25, 750, 480, true, 8},
        {"GENERICO 75x50 (8-DINA5) 3 QSO - Logo", "etiquetas\\etiq50x75_3q_l.lab", 3, 39, 25, 750, 480, true, 8},
        {"GENERICO 75x50 (8-DINA5) 3 QSO", "etiquetas\\etiq50x75_3q.lab", 3, 39, 25, 750, 480, true, 8},
        {"GENERICO 75x50 (8-DINA5) 4 QSO - Logo", "etiquetas\\etiq50x75_4q_l.lab", 4, 39, 25, 750, 480, true, 8},
        {"GENERICO 75x50 (8-DINA5) 4 QSO", "etiquetas\\etiq50x75_4q.lab", 4, 39, 25, 750, 480, true, 8},
        {"GENERICO 75x50 (8-DINA5) 6 QSO - Logo", "etiquetas\\etiq50x75_6q_l.lab", 6, 39, 25, 750, 480, true, 8},
        {"GENERICO 75x50 (8-DINA5) 6 QSO", "etiquetas\\etiq50x75_6q.lab", 6, 39, 25, 750, 480, true, 8},
    }};
    return models;
}
