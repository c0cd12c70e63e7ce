/*
 * Command defaults: undoable, and every operation does nothing.
 */
#include "interaction/IACommand.h"

CIACommand::CIACommand() : m_bUndoable(true) {}

CIACommand::~CIACommand() = default;

void CIACommand::Execute() {}

void CIACommand::Undo() {}

void CIACommand::Reserved1() {}

void CIACommand::Reserved2() {}
