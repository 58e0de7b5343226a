#include "reliability.h"

void TestReliability::badBenchmarkFiles_data() {}
void TestReliability::badBenchmarkFiles() {}
void TestReliability::badSetupFiles_data() {}
void TestReliability::badSetupFiles() {}
void TestReliability::badSystemIni_data() {}
void TestReliability::badSystemIni() {}
void TestReliability::badConfigFiles_data() {}
void TestReliability::badConfigFiles() {}
void TestReliability::badTypedNames_data() {}
void TestReliability::badTypedNames() {}
