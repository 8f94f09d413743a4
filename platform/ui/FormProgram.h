// The start and end of a program built around one main form: the backend chosen before the
// first window opens, the form created as the application's main form, the loop, and the form
// freed when the program says so, before what the program made around it (objects the form's
// controls read) goes.
#pragma once

#include <platform/ui/Application.h>
#include <platform/ui/Form.h>

#include <string>
#include <utility>

namespace platform {

class TFormProgram {
public:
    // Starts the application's backend: BackendName ("headless", "sdl") when not empty, else
    // the usual choice (see TApplication::SetBackendName). Raises what the backend raises.
    explicit TFormProgram(const std::string& BackendName = "");
    // Frees the main form if FreeMainForm has not.
    ~TFormProgram();
    TFormProgram(const TFormProgram&) = delete;
    TFormProgram& operator=(const TFormProgram&) = delete;

    // The headless backend runs: no window shows and no input comes but the program's own.
    bool IsHeadless() const;

    // Creates the form as `new TF(Application, Args...)`, owned by the application, and makes
    // it the main form.
    template <class TF, class... TArgs>
    TF& CreateMainForm(TArgs&&... Args)
    {
        auto* form = new TF(Application, std::forward<TArgs>(Args)...);
        Application->SetMainForm(form);
        return *form;
    }

    // Shows the main form and handles messages until the application terminates.
    void Run();

    // Frees the application's main form with every control on it, if there is one. Call it
    // before freeing anything those controls read while they live.
    void FreeMainForm();
};

} // namespace platform
