#pragma once
// The subdivision-parameter dialog "设置细分参数": asks for the largest face
// area that adaptive subdivision leaves unsplit. The adaptive-subdivision
// command constructs it, runs it modally (platform::RunModal through
// DoModal) and reads m_fMaxArea when the result is not kIdCancel. The window
// itself is the GUI's (dialog resource 143); headless runs are scripted.

#include "platform/ModalDialog.h"

class CSubdivisionDLG : public platform::ModalDialog {
public:
    static constexpr int IDD = 143;
    static constexpr int IDC_MAX_AREA = 1034;  // the edit box

    explicit CSubdivisionDLG(void* pParent = nullptr);
    ~CSubdivisionDLG() override;

    // The area threshold: shown in the edit box when the dialog opens, and
    // the parsed text of the box after OK. Cancel leaves it as it was.
    float m_fMaxArea;
};
