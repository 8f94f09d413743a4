/*
 * Names the backend before first asking for it, hands the loop to the application, and deletes the
 * main form at the latest on destruction.
 */
#include <platform/ui/FormProgram.h>

namespace platform {

TFormProgram::TFormProgram(const std::string& BackendName)
{
    if (!BackendName.empty())
        Application->SetBackendName(BackendName);
    Application->GetBackend();
}

TFormProgram::~TFormProgram() { FreeMainForm(); }

bool TFormProgram::IsHeadless() const { return Application->GetBackend().GetName() == "headless"; }

void TFormProgram::Run() { Application->Run(); }

void TFormProgram::FreeMainForm() { delete Application->GetMainForm(); }

} // namespace platform
