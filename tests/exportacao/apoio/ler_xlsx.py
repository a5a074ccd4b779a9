#!/usr/bin/python3
"""Prints what openpyxl reads from an XLSX file, one fact a line:
  planilha|NOME|FREEZE|AUTOFILTRO
  largura|NOME|COLUNA|LARGURA
  celula|NOME|REF|TIPO|VALOR|FORMATO|NEGRITO
TIPO is openpyxl's data type (n number, s text, f formula); numbers are
printed with repr(), so 20.24 stays 20.24."""
import sys

import openpyxl

livro = openpyxl.load_workbook(sys.argv[1])
for ws in livro.worksheets:
    filtro = ws.auto_filter.ref or ""
    print(f"planilha|{ws.title}|{ws.freeze_panes or ''}|{filtro}")
    for letra, dim in sorted(ws.column_dimensions.items()):
        if dim.width:
            print(f"largura|{ws.title}|{letra}|{dim.width:g}")
    for linha in ws.iter_rows():
        for c in linha:
            if c.value is None:
                continue
            valor = repr(c.value) if c.data_type == "n" else str(c.value)
            negrito = 1 if c.font is not None and c.font.b else 0
            print(f"celula|{ws.title}|{c.coordinate}|{c.data_type}|{valor}|{c.number_format}|{negrito}")
