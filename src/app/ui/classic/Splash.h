#pragma once

#include <QWidget>
#include <array>

namespace corvane::classic {

// The classic intro (route "/splash"): coloured bars and the logo, the
// start-up check that stores the premium state and may sign the user out,
// then the classic home with black, at the later of the check's end and 5 s.
class Splash : public QWidget
{
    Q_OBJECT

public:
    static constexpr int leaveMs = 5000;

    explicit Splash(QWidget *parent = nullptr);

    // Animation steps shown so far (0 to 10).
    int stepsShown() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void check();
    void logout();
    void redirect();
    void showStep(int step);

    std::array<bool, 10> m_steps {};
    bool m_redirect = false;
    double m_progress = 1.0; // of the newest step's movement
};

} // namespace corvane::classic
