/*
 * Builds the dialog on resource IDD with a zero area threshold; the parent is unused.
 */
#include "interaction/SubdivisionDLG.h"

CSubdivisionDLG::CSubdivisionDLG(void*) : platform::ModalDialog(IDD), m_fMaxArea(0.0f) {}

CSubdivisionDLG::~CSubdivisionDLG() = default;
