Function Main(
If 1 Then
For i = 1 To
