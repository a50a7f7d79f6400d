#pragma once

class QComboBox;
class QLineEdit;

// Sets the band selector from the frequency box. False when the box holds no
// number, or a number outside every band (then the message is shown and the
// box selected for correction).
bool bandaPorFrecuencia(QLineEdit *frecuencia, QComboBox *banda);
