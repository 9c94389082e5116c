// Source: McGowan characteristic volumes (/100), atomic surface areas, atomic molar refractivities and Hall-Kier alpha offsets by atomic number.
#include "descriptors/physchem/volume_surface.h"

namespace {

// One element's cells; 0 marks a cell that holds no value.  The negative
// offsets of N, O, F and P stay as published: the tables' rule (only a value
// above 0 counts) leaves them out of HallKierAlpha.
struct element_row {
    int atomic_number;
    double surface_area;
    double mcgowan_volume;
    double molar_refractivity;
    double hall_kier_alpha_offset;
};

constexpr element_row element_rows[] = {
    {1, 18.1, 0.0871, 1.057, 0},
    {5, 46.33, 0.1853, 3.71, 0},
    {6, 36.32, 0.1635, 2.503, 0},
    {7, 30.19, 0.1402, 2.262, -0.2},
    {8, 29.03, 0.1208, 1.607, -0.4},
    {9, 27.14, 0.1048, 0.997, -0.35},
    {14, 55.42, 0.2662, 6.84, 0},
    {15, 40.72, 0.2456, 6.92, -0.1},
    {16, 40.72, 0.2265, 7.365, 0},
    {17, 38.48, 0.2053, 5.853, 0.1},
    {33, 0, 0.2584, 0, 0},
    {34, 0, 0.2692, 7.99, 0},
    {35, 43.01, 0.2571, 8.927, 0.3},
    {53, 49.26, 0.3415, 13.9, 0.5},
};

constexpr volume_element_table column(double element_row::*cell) {
    volume_element_table table{};
    for (const element_row &row : element_rows) table[row.atomic_number] = row.*cell;
    return table;
}

}  // namespace

constexpr volume_element_table volume_atomic_surface_area = column(&element_row::surface_area);
constexpr volume_element_table volume_mcgowan_volume = column(&element_row::mcgowan_volume);
constexpr volume_element_table volume_molar_refractivity = column(&element_row::molar_refractivity);
constexpr volume_element_table volume_hall_kier_alpha_offset = column(&element_row::hall_kier_alpha_offset);
