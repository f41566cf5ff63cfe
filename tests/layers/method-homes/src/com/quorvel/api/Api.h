/*
 * Declares the struct whose one method is defined in Api.cpp.
 */
#pragma once
struct Api {
  void use();
};
