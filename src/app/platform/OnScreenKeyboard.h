#pragma once

namespace corvane {

// Asks the platform's text-input service to show its on-screen keyboard for
// the focused text field. Where it cannot, it says so on the console.
class OnScreenKeyboard
{
public:
    // False, with a console line, when no text field has the focus.
    static bool show();
    static void hide();
};

} // namespace corvane
