#pragma once
// The FLASH menu and "Upload Monitor".

void deleteAllFlash();
void programFlash();
void deleteProgram();
void deleteProgramAndProgramNew();
void deleteParameterBlock();
void uploadMonitor();
