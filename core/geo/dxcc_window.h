#pragma once
#include <QDialog>
#include <array>

class QComboBox;
class QLabel;

// "Control DXCC": for one entity, which of 16 bands by 5 mode groups were
// worked or confirmed in the open log.
class TForm34 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm34(QWidget *parent = nullptr);

    QComboBox *ComboBox1 = nullptr; // "code - name" of every entity
    // Shape(n), n = 1..80: band column b, mode row m is 5 * b + m + 1.
    QLabel *Shape(int n) const { return m_shapes[size_t(n - 1)]; }

    // Builds the entity list from the prefix table.
    void FormCreate();
    // Paints the matrix for the chosen entity from the log grid.
    void ComboBox1Change();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    std::array<QLabel *, 80> m_shapes{};
};

extern TForm34 *Form34;
